#include <support1.cpp>
;# GLOBAL DECLARATIONS
global this
global array
variable vorela_identifier
set vorela_identifier "program='RYN',version=10.800000,date=1765432100,"
variable phasecount
set phasecount 2
variable ts
variable dts
;# CONSTANT DECLARATIONS
variable array
array set array {1  0.5 2  1.5 3  2.5}
;# STRUCTURE TYPE DECLARATIONS
namespace eval RYN_model<> {
namespace eval Lake<> {
for {set loop 1} {3>= $loop} {incr loop} {
namespace eval Net<$loop> {
    variable Catch
proc get_pointer  {id dims} {
    switch $id {
        1 {
        return Catch
        } ;# end(case,1)
    } ;# end(switch,$id)
    return NULL
} ;# end(procedure,get_pointer)

} ;# end(namespace,Net<$loop>)
} ;# end(for,$loop)
    variable Net
    variable Fish_extras
    variable Fish
    variable Births
    variable Ages
proc get_pointer  {id dims} {
    switch $id {
        1 {
        return Net<[step_list $dims 2]>
        } ;# end(case,1)
        2 {
        return Fish_extras
        } ;# end(case,2)
        3 {
        return Fish
        } ;# end(case,3)
        4 {
        return Births
        } ;# end(case,4)
        5 {
        return Ages([step_list $dims 2])
        } ;# end(case,5)
    } ;# end(switch,$id)
    return NULL
} ;# end(procedure,get_pointer)

} ;# end(namespace,Lake<>)
    variable Lake
proc get_pointer  {id dims} {
    switch $id {
        1 {
        return Lake<>
        } ;# end(case,1)
    } ;# end(switch,$id)
    return NULL
} ;# end(procedure,get_pointer)

;# EVALUATION PROCEDURE DECLARATION

proc advancemodel  {phase} {

;# CONSTANT DECLARATIONS

global this
global array

;# STRUCTURE TYPE DECLARATIONS


    ;# UPDATE FUNCTION VALUES


} ;# end(procedure,advancemodel)

;# EVALUATION PROCEDURE DECLARATION

proc updatemodel  {phase} {

;# CONSTANT DECLARATIONS

global this
global array

;# STRUCTURE TYPE DECLARATIONS


    ;# UPDATE FUNCTION VALUES

    if {1>= $phase} {
        variable Lakepointer
        set Lakepointer ${this}::Lake<>
        set ${Lakepointer}::Fish [expr {[set ${Lakepointer}::Fish]+[stage_incr ${Lakepointer}::Fish ${Lakepointer}::Fish_extras 1 [set ${Lakepointer}::Births] 0 0 0 108]}]
    } ;# end(cond,1>= $phase)

} ;# end(procedure,updatemodel)

;# EVALUATION PROCEDURE DECLARATION

proc evalmodel  {phase} {

;# CONSTANT DECLARATIONS

global this
global array

;# STRUCTURE TYPE DECLARATIONS


    ;# UPDATE FUNCTION VALUES

    if {-2>= $phase} {
        variable Lakepointer
        set Lakepointer ${this}::Lake<>
        variable fill0
        for {set fill0 1} {3>= $fill0} {incr fill0} {
            set ${Lakepointer}::Ages($fill0) $array($fill0)
            variable Netpointer
            set Netpointer ${Lakepointer}::Net<$fill0>
            set ${Netpointer}::Catch 3
        } ;# end(for,fill0)
    } ;# end(cond,-2>= $phase)
    if {0>= $phase} {
        variable Lakepointer
        set Lakepointer ${this}::Lake<>
        set ${Lakepointer}::Fish 5
    } ;# end(cond,0>= $phase)
    if {1>= $phase} {
        variable Lakepointer
        set Lakepointer ${this}::Lake<>
        set ${Lakepointer}::Births [expr {0.5*[set ${Lakepointer}::Fish]}]
    } ;# end(cond,1>= $phase)

} ;# end(procedure,evalmodel)

    ;# FREE ALL DATA STRUCTURES

proc do_exitmodel  {} {

    namespace delete [namespace current]

} ;# end(procedure,dummy)
;# int do_evalmodel(int);

} ;# end(namespace,RYN_model<>)
variable Lake_name
set Lake_name Lake
variable Net_name
set Net_name Net
variable Catch_name
set Catch_name Catch
variable Catch_spec
set Catch_spec 3
variable Fish_name
set Fish_name Fish
variable Fish_spec
set Fish_spec 5
variable Births_name
set Births_name Births
variable Births_spec
set Births_spec 0.5*Fish
variable Ages_name
set Ages_name Ages
variable Ages_spec
set Ages_spec \[0.5,1.5,2.5\]
variable Ages_units
set Ages_units array(1,3)
variable nodecount
set nodecount 6
variable nodedata
array set nodedata {1 {node00001 VALUELESS 0 NULL 0 NULL BLOCK {0} \
{1 0} 100 0 0 SUBMODEL {Lake_name NULL NULL NULL Lake}} \
2 {node00006 VALUELESS 0 NULL 0 NULL BLOCK {3 0} \
{1 1 0} 103 0 0 SUBMODEL {Net_name NULL NULL NULL Net}} \
3 {node00007 REAL 0 NULL 0 NULL DERIVED {0} \
{1 1 1 0} 106  -1.0e+100  1.0e+100 VARIABLE {Catch_name Catch_spec NULL NULL Catch}} \
4 {node00002 REAL 0 NULL 0 NULL DERIVED {0} \
{1 3 0} 108  -1.0e+100  1.0e+100 COMPARTMENT {Fish_name Fish_spec NULL NULL Fish}} \
5 {arc00002 REAL 0 NULL 0 NULL DERIVED {0} \
{1 4 0} 109  -1.0e+100  1.0e+100 FLOW {Births_name Births_spec NULL NULL Births}} \
6 {node00009 REAL 0 NULL 0 NULL DERIVED {3 0} \
{1 5 0} 110  -1.0e+100  1.0e+100 VARIABLE {Ages_name Ages_spec Ages_units NULL Ages}}}
#include <support2.cpp>
