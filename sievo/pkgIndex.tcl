# Tells Tcl where to find the Sievo package: the extension beside this file.
package ifneeded Sievo 6.8 [list load [file join $dir sievo.so] Sievo]
