# Large models for commands run short of memory.  `large_model_text COUNT
# NAME` is the model text of COUNT variables named NAME1, NAME2, ..., each
# fed by its function node through an influence, laid out on a grid to the
# right of what a test places by hand.  `memory BYTES` limits the address
# space of the engine running now (`unlimited` lifts the limit).
proc large_model_text {count name} {
    set nodes {}
    set arcs {}
    for {set i 1} {$i <= $count} {incr i} {
        set v [format node%05d [expr {2 * $i - 1}]]
        set f [format node%05d [expr {2 * $i}]]
        set centre "\[[expr {540 + 10 * ($i % 20)}],[expr {60 + 10 * (($i / 20) % 30)}]\]"
        lappend nodes "node($v,variable,\[\],\[complete=true,name=$name$i\],\[caption_offset=\[0,0\],centre=$centre\])."
        lappend nodes "node($f,function,\[\],\[complete=false,name=function_of_$name$i\],\[\])."
        lappend arcs "arc([format arc%05d $i],$f,$v,influence,\[attached=\[\],name=influence$i\],\[\])."
    }
    set roots [lmap n $nodes { lindex [split $n (,] 1 }]
    set text "source(program='RYN',version= 10.8,date=d).\n\nroots(\[[join $roots ,]\]).\n\n"
    append text "properties(\[fill_colour-'#e0e0e0',name-material\]).\n\n[join $nodes \n]\n\n[join $arcs \n]\n"
    return $text
}
proc memory {bytes} { exec prlimit --pid [pid $fe::chan] --as=$bytes: }
