# The extension as a plain tclsh sees it: found as a package, or loaded
# from its file, with its commands created on request.
#   tclsh package_test.tcl <folder of sievo.so and pkgIndex.tcl>
package require tcltest 2
namespace import tcltest::test

set folder [file normalize [lindex $argv 0]]
set argv {}
lappend auto_path $folder

set commands {get_vorela_verson extract_list extract_json distinct_values
    extract_binary extract_gif_tail count_values c_killmodel}

proc existing {interp names} {
    lmap name $names {
        if {[interp eval $interp [list info commands $name]] eq ""} continue
        set name
    }
}

test package-1 {package require finds the package in its folder} {
    package require Sievo 6.8
} 6.8

test package-2 {before loadcommands only loadcommands exists} {
    list [info commands loadcommands] [existing {} $commands]
} {loadcommands {}}

test package-3 {loadcommands creates the eight commands} {
    loadcommands
    llength [existing {} $commands]
} 8

test package-4 {the version} {
    get_vorela_verson
} 6.8

test package-5 {usage errors} {
    list [catch {get_vorela_verson x} a] $a [catch {loadcommands extra} b] $b
} {1 {wrong # args: should be "get_vorela_verson "} 1 {wrong # args: should be "loadcommands "}}

test package-6 {load by file name in a fresh interpreter} -setup {
    interp create fresh
} -body {
    fresh eval [list load [file join $folder sievo.so]]
    list [existing fresh loadcommands] [existing fresh $commands] [fresh eval {package provide Sievo}]
} -cleanup {
    interp delete fresh
} -result {loadcommands {} 6.8}

test package-7 {a three-byte handle is an error and the process goes on} {
    set outcomes {}
    foreach command {extract_list extract_json} {
        lappend outcomes [catch {$command abc 10} message] $message
    }
    lappend outcomes [catch {count_values abc} message] $message [get_vorela_verson]
} {1 {data handle holds 3 bytes, an address needs 8} 1 {data handle holds 3 bytes, an address needs 8} 1 {data handle holds 3 bytes, an address needs 8} 6.8}

test package-8 {a process identifier that is no integer} {
    list [catch {c_killmodel abc} message] $message
} {1 {expected integer but got "abc"}}

test package-9 {an unused process identifier gives 0} {
    c_killmodel 2147483647
} 0

proc tcltest::cleanupTestsHook {} {
    variable numTests
    set ::failed $numTests(Failed)
}
tcltest::cleanupTests
exit [expr {$failed != 0}]
