#include <support1.cpp>
;# GLOBAL DECLARATIONS
global this
variable vorela_identifier
set vorela_identifier "program='RYN',version=10.800000,date=1765432100,"
variable phasecount
set phasecount 1
variable ts
variable dts
;# CONSTANT DECLARATIONS
;# STRUCTURE TYPE DECLARATIONS
namespace eval RYN_model<> {
namespace eval Pond<> {
for {set loop 1} {2>= $loop} {incr loop} {
namespace eval Cell<$loop> {
    variable Size
proc get_pointer  {id dims} {
    switch $id {
        1 {
        return Size
        } ;# end(case,1)
    } ;# end(switch,$id)
    return NULL
} ;# end(procedure,get_pointer)

} ;# end(namespace,Cell<$loop>)
} ;# end(for,$loop)
    variable Cell
    variable Stock_extras
    variable Stock
    variable Out
proc get_pointer  {id dims} {
    switch $id {
        1 {
        return Cell<[step_list $dims 2]>
        } ;# end(case,1)
        2 {
        return Stock_extras
        } ;# end(case,2)
        3 {
        return Stock
        } ;# end(case,3)
        4 {
        return Out
        } ;# end(case,4)
    } ;# end(switch,$id)
    return NULL
} ;# end(procedure,get_pointer)

} ;# end(namespace,Pond<>)
    variable Pond
proc get_pointer  {id dims} {
    switch $id {
        1 {
        return Pond<>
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

    variable Pondpointer
    set Pondpointer ${this}::Pond<>
    set ${Pondpointer}::Stock [expr {[set ${Pondpointer}::Stock]+[stage_incr ${Pondpointer}::Stock ${Pondpointer}::Stock_extras 1 [expr -[set ${Pondpointer}::Out]] 0 0 0 108]}]

} ;# end(procedure,updatemodel)

;# EVALUATION PROCEDURE DECLARATION

proc evalmodel  {phase} {

;# CONSTANT DECLARATIONS

global this

;# STRUCTURE TYPE DECLARATIONS


    ;# UPDATE FUNCTION VALUES

    if {-2>= $phase} {
        variable Pondpointer
        set Pondpointer ${this}::Pond<>
        set ${Pondpointer}::Out 1
        variable fill0
        for {set fill0 1} {2>= $fill0} {incr fill0} {
            variable Cellpointer
            set Cellpointer ${Pondpointer}::Cell<$fill0>
            set ${Cellpointer}::Size 2
        } ;# end(for,fill0)
    } ;# end(cond,-2>= $phase)
    if {0>= $phase} {
        variable Pondpointer
        set Pondpointer ${this}::Pond<>
        set ${Pondpointer}::Stock 10
    } ;# end(cond,0>= $phase)

} ;# end(procedure,evalmodel)

    ;# FREE ALL DATA STRUCTURES

proc do_exitmodel  {} {

    namespace delete [namespace current]

} ;# end(procedure,dummy)
;# int do_evalmodel(int);

} ;# end(namespace,RYN_model<>)
variable Pond_name
set Pond_name Pond
variable Cell_name
set Cell_name Cell
variable Size_name
set Size_name Size
variable Size_spec
set Size_spec 2
variable Stock_name
set Stock_name Stock
variable Stock_spec
set Stock_spec 10
variable Out_name
set Out_name Out
variable Out_spec
set Out_spec 1
variable nodecount
set nodecount 5
variable nodedata
array set nodedata {1 {node00001 VALUELESS 0 NULL 0 NULL BLOCK {0} \
{1 0} 100 0 0 SUBMODEL {Pond_name NULL NULL NULL Pond}} \
2 {node00006 VALUELESS 0 NULL 0 NULL BLOCK {2 0} \
{1 1 0} 103 0 0 SUBMODEL {Cell_name NULL NULL NULL Cell}} \
3 {node00007 REAL 0 NULL 0 NULL DERIVED {0} \
{1 1 1 0} 106  -1.0e+100  1.0e+100 VARIABLE {Size_name Size_spec NULL NULL Size}} \
4 {node00002 REAL 0 NULL 0 NULL DERIVED {0} \
{1 3 0} 108  -1.0e+100  1.0e+100 COMPARTMENT {Stock_name Stock_spec NULL NULL Stock}} \
5 {arc00002 REAL 0 NULL 0 NULL DERIVED {0} \
{1 4 0} 109  -1.0e+100  1.0e+100 FLOW {Out_name Out_spec NULL NULL Out}}}
#include <support2.cpp>
