#include <support1.cpp>
;# GLOBAL DECLARATIONS
global this
variable vorela_identifier
set vorela_identifier "program='RYN',version=10.800000,date=0,"
variable phasecount
set phasecount 1
variable ts
variable dts
;# CONSTANT DECLARATIONS
;# STRUCTURE TYPE DECLARATIONS
namespace eval RYN_model<> {
namespace eval lake<> {
for {set loop 1} {3>= $loop} {incr loop} {
namespace eval cell<[list $loop]> {
    variable level
    variable level_rate
proc get_pointer  {id dims} {
    switch $id {
        1 {
        return level
        } ;# end(case,1)
    } ;# end(switch,$id)
    return NULL
} ;# end(procedure,get_pointer)

} ;# end(namespace,cell<[list $loop]>)
} ;# end(for,$loop)
proc fishmaker  {instance} {
namespace eval $instance {
    variable baseptrs
    variable channelId
    variable next
    variable instanceid
    variable age
    variable dies
    variable age_rate
proc get_pointer  {id dims} {
    switch $id {
        1 {
        return next
        } ;# end(case,1)
        2 {
        return instanceid
        } ;# end(case,2)
        3 {
        return age
        } ;# end(case,3)
        4 {
        return dies
        } ;# end(case,4)
    } ;# end(switch,$id)
    return NULL
} ;# end(procedure,get_pointer)

    return [namespace current]
} ;# end(namespace,$instance)
} ;# end(procedure,fishmaker)
    variable cell
    variable fish
    variable fishmeta
    variable fishcount
    variable stock
    variable outflow
    variable noise
    variable gone
    variable arrive
    variable born
    variable stock_rate
    variable arrive_rate
proc get_pointer  {id dims} {
    switch $id {
        1 {
        return cell<[step_list $dims 2]>
        } ;# end(case,1)
        2 {
        return fish
        } ;# end(case,2)
        3 {
        return stock
        } ;# end(case,3)
        4 {
        return outflow
        } ;# end(case,4)
        5 {
        return noise
        } ;# end(case,5)
        6 {
        return gone
        } ;# end(case,6)
        7 {
        return arrive
        } ;# end(case,7)
    } ;# end(switch,$id)
    return NULL
} ;# end(procedure,get_pointer)

} ;# end(namespace,lake<>)
    variable lake
proc get_pointer  {id dims} {
    switch $id {
        1 {
        return lake<>
        } ;# end(case,1)
    } ;# end(switch,$id)
    return NULL
} ;# end(procedure,get_pointer)

;# EVALUATION PROCEDURE DECLARATION

proc advancemodel  {phase} {

;# CONSTANT DECLARATIONS

global this

;# STRUCTURE TYPE DECLARATIONS


    ;# UPDATE FUNCTION VALUES


} ;# end(procedure,advancemodel)

;# EVALUATION PROCEDURE DECLARATION

proc updatemodel  {phase} {

;# CONSTANT DECLARATIONS

global this

;# STRUCTURE TYPE DECLARATIONS


    ;# UPDATE FUNCTION VALUES

    if {$phase==1} {
        set ${this}::lake<>::stock [expr [set ${this}::lake<>::stock]+[stage_incr ${this}::lake<>::stock ${this}::lake<>::stock_rate 1 [expr -[set ${this}::lake<>::outflow]] 1 0 0 1]]
        set ${this}::lake<>::arrive [expr [set ${this}::lake<>::arrive]+[stage_incr ${this}::lake<>::arrive ${this}::lake<>::arrive_rate 1 2 0 0 0 2]]
        for {set i 1} {3>= $i} {incr i} {
            set cellpointer ${this}::lake<>::cell<[list $i]>
            set ${cellpointer}::level [expr [set ${cellpointer}::level]+[stage_incr ${cellpointer}::level ${cellpointer}::level_rate 1 [expr -0.1*[set ${cellpointer}::level]] 0 0 0 3]]
        } ;# end(for,$i)
        for {set fishpointer [set ${this}::lake<>::fish]} {[string compare $fishpointer 0]} {set fishpointer [set ${fishpointer}::next]} {
            set ${fishpointer}::age [expr [set ${fishpointer}::age]+[stage_incr ${fishpointer}::age ${fishpointer}::age_rate 1 1 0 0 0 4]]
        } ;# end(for,$fishpointer)
    } ;# end(cond,$phase==1)

} ;# end(procedure,updatemodel)

;# EVALUATION PROCEDURE DECLARATION

proc evalmodel  {phase} {

;# CONSTANT DECLARATIONS

global this

;# STRUCTURE TYPE DECLARATIONS


    ;# UPDATE FUNCTION VALUES

    variable fishpointer
    if {$phase==-2} {
        set ${this}::lake<>::stock 100
        set ${this}::lake<>::arrive 0
        set ${this}::lake<>::born 3
        for {set i 1} {3>= $i} {incr i} {
            set ${this}::lake<>::cell<[list $i]>::level 100
        } ;# end(for,$i)
        set ${this}::lake<>::fishcount 0
        set ${this}::lake<>::fishmeta ${this}::lake<>::fish
        set ${this}::lake<>::fishcount [init_pop ${this}::lake<>::fishmeta [set ${this}::lake<>::born] [set ${this}::lake<>::fishcount] 5 ${this}::lake<>::fishmaker fish]
        delete_list [set [set ${this}::lake<>::fishmeta]]
        set [set ${this}::lake<>::fishmeta] 0
    } ;# end(cond,initializing)
    if {$phase==1} {
        set ${this}::lake<>::fishmeta ${this}::lake<>::fish
        while {[string compare [set [set ${this}::lake<>::fishmeta]] 0]} {
            abort_check $this
            set fishpointer [set [set ${this}::lake<>::fishmeta]]
            set ${fishpointer}::new_instance 0
            if {[set ${fishpointer}::dies]} {
                set [set ${this}::lake<>::fishmeta] [set ${fishpointer}::next]
                namespace delete $fishpointer
            } else { ;# [set ${fishpointer}::dies]
                set ${this}::lake<>::fishmeta ${fishpointer}::next
            } ;# end(cond,[set ${fishpointer}::dies])
        } ;# end(while,[set [set ${this}::lake<>::fishmeta]])
    } ;# end(cond,$phase==1)
    while {[set ${this}::lake<>::arrive]>=1} {
        abort_check $this
        set ${this}::lake<>::arrive [expr [set ${this}::lake<>::arrive]-1]
        incr ${this}::lake<>::fishcount
        set [set ${this}::lake<>::fishmeta] [${this}::lake<>::fishmaker fish<[set ${this}::lake<>::fishcount]>]
        init_pop_member [set ${this}::lake<>::fishmeta] [set ${this}::lake<>::fishcount] 6
        set ${this}::lake<>::fishmeta [set [set ${this}::lake<>::fishmeta]]::next
    } ;# end(while,New instances)
    for {set fishpointer [set ${this}::lake<>::fish]} {[string compare $fishpointer 0]} {set fishpointer [set ${fishpointer}::next]} {
        if {$phase==-2||[set ${fishpointer}::new_instance]} {
            set ${fishpointer}::age 0
        } ;# end(cond,new)
        set ${fishpointer}::dies [expr [set ${fishpointer}::age]>1.2]
    } ;# end(for,$fishpointer)
    set ${this}::lake<>::outflow [expr 0.1*[set ${this}::lake<>::stock]]
    set ${this}::lake<>::noise [expr ryn_rand(0, 1)]
    set ${this}::lake<>::gone [expr loses(1, 1)]

} ;# end(procedure,evalmodel)

    ;# FREE ALL DATA STRUCTURES

proc do_exitmodel  {} {

    namespace delete [namespace current]

} ;# end(procedure,dummy)
;# int do_evalmodel(int);

} ;# end(namespace,RYN_model<>)
variable Lake_name
set Lake_name Lake
variable Cell_name
set Cell_name Cell
variable Level_name
set Level_name Level
variable Fish_name
set Fish_name Fish
variable Age_name
set Age_name Age
variable Dies_name
set Dies_name Dies
variable Stock_name
set Stock_name Stock
variable Outflow_name
set Outflow_name Outflow
variable Noise_name
set Noise_name Noise
variable Gone_name
set Gone_name Gone
variable Arrive_name
set Arrive_name Arrive
variable nodecount
set nodecount 11
variable nodedata
array set nodedata {1 {node00000 VALUELESS 0 NULL 0 NULL BLOCK {0} \
{1 0} 100 0 0 SUBMODEL {Lake_name NULL NULL NULL lake}} \
2 {node00001 VALUELESS 0 NULL 0 NULL BLOCK {3 0} \
{1 1 0} 101 0 0 SUBMODEL {Cell_name NULL NULL NULL cell}} \
3 {node00002 REAL 0 NULL 0 NULL DERIVED {0} \
{1 1 1 0} 102  -1.0e+100  1.0e+100 COMPARTMENT {Level_name NULL NULL NULL level}} \
4 {node00003 VALUELESS 0 NULL 0 NULL POPULATION {MEMBERS 0} \
{1 2 -1 0} 103 0 0 SUBMODEL {Fish_name NULL NULL NULL fish}} \
5 {node00004 REAL 0 NULL 0 NULL DERIVED {0} \
{1 2 -1 3 0} 104  -1.0e+100  1.0e+100 COMPARTMENT {Age_name NULL NULL NULL age}} \
6 {node00005 FLAG 0 NULL 0 NULL DERIVED {0} \
{1 2 -1 4 0} 105 0 1 LOSS {Dies_name NULL NULL NULL dies}} \
7 {node00006 REAL 0 NULL 0 NULL DERIVED {0} \
{1 3 0} 106  -1.0e+100  1.0e+100 COMPARTMENT {Stock_name NULL NULL NULL stock}} \
8 {node00007 REAL 0 NULL 0 NULL DERIVED {0} \
{1 4 0} 107  -1.0e+100  1.0e+100 FLOW {Outflow_name NULL NULL NULL outflow}} \
9 {node00008 REAL 0 NULL 0 NULL DERIVED {0} \
{1 5 0} 108  -1.0e+100  1.0e+100 VARIABLE {Noise_name NULL NULL NULL noise}} \
10 {node00009 FLAG 0 NULL 0 NULL DERIVED {0} \
{1 6 0} 109 0 1 VARIABLE {Gone_name NULL NULL NULL gone}} \
11 {node00010 REAL 0 NULL 0 NULL DERIVED {0} \
{1 7 0} 110  -1.0e+100  1.0e+100 IMMIGRATION {Arrive_name NULL NULL NULL arrive}}}
#include <support2.cpp>
