# The front end's file commands as the session tests answer them: a model
# file is the model folder's model text; the file chooser answers the
# file that ::choice names; a native name is the path itself, quoted; a
# session file is left unpacked.
# ::saved_to holds the file last packed.
proc GetSystemName {path} { return "\"$path\"." }
set ::choice ""
proc ChooseFile {args} { return $::choice }
proc LoadFile {model folder file} {
    # A session file is no archive: the engine reads it itself.
    if {[file extension $file] eq ".ssn"} { return none }
    file mkdir $folder
    file copy -force $file [file join $folder model.pl]
    return yes
}
set ::saved_to ""
proc SaveFile {model folder file flag} {
    file copy -force [file join $folder model.pl] $file
    set ::saved_to $file
    return ""
}
