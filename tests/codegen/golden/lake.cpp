#include <support1.cpp>
/* GLOBAL DECLARATIONS */
/* global this
 */
/* global array
 */
char vorela_identifier[] = "program='RYN',version=10.800000,date=1765432100,";
int phasecount = 2;
double ts[3];
double dts[3];
/* CONSTANT DECLARATIONS */
double array[3] = { 0.5,  1.5,  2.5};
/* STRUCTURE TYPE DECLARATIONS */

class Nettype : public submodeltype {
public:
    Nettype () {
    }; /* end(procedure,structor) */
    ~Nettype () {
    }; /* end(procedure,structor) */
    double Catch;
void* get_pointer (int id, int** dims) {
    switch (id) {
        case 1:
        return(&(Catch));
        break; // end(case,1)
    }; /* end(switch,id) */
    return(NULL);
}; /* end(procedure,get_pointer) */

}; /* end(class,Nettype) */

class Laketype : public submodeltype {
public:
    Laketype () {
    }; /* end(procedure,structor) */
    ~Laketype () {
    }; /* end(procedure,structor) */
    Nettype Net[3];
    diffs Fish_extras;
    double Fish;
    double Births;
    double Ages[3];
void* get_pointer (int id, int** dims) {
    switch (id) {
        case 1:
        ++*dims;
        return(&(Net[*(*dims-1)]));
        break; // end(case,1)
        case 2:
        return(&(Fish_extras));
        break; // end(case,2)
        case 3:
        return(&(Fish));
        break; // end(case,3)
        case 4:
        return(&(Births));
        break; // end(case,4)
        case 5:
        ++*dims;
        return(&(Ages[*(*dims-1)]));
        break; // end(case,5)
    }; /* end(switch,id) */
    return(NULL);
}; /* end(procedure,get_pointer) */

}; /* end(class,Laketype) */

class RYN_model : public InstanceOfModel {
public:
    RYN_model () {
    }; /* end(procedure,structor) */
    ~RYN_model () {
    }; /* end(procedure,structor) */
    Laketype Lake;
void* get_pointer (int id, int** dims) {
    switch (id) {
        case 1:
        return(&(Lake));
        break; // end(case,1)
    }; /* end(switch,id) */
    return(NULL);
}; /* end(procedure,get_pointer) */

/* EVALUATION PROCEDURE DECLARATION */

void advancemodel (int phase) {

/* CONSTANT DECLARATIONS */

/* global this
 */
/* global array
 */

/* STRUCTURE TYPE DECLARATIONS */


    /* UPDATE FUNCTION VALUES */


}; /* end(procedure,advancemodel) */

/* EVALUATION PROCEDURE DECLARATION */

void updatemodel (int phase) {

/* CONSTANT DECLARATIONS */

/* global this
 */
/* global array
 */

/* STRUCTURE TYPE DECLARATIONS */


    /* UPDATE FUNCTION VALUES */

    if (1>=phase) {
        Laketype* Lakepointer;
        Lakepointer = &(this->Lake);
        Lakepointer->Fish = Lakepointer->Fish+stage_incr(Lakepointer->Fish, &(Lakepointer->Fish_extras), 1, Lakepointer->Births, 0, 0, 0, 108);
    }; /* end(cond,1>=phase) */

}; /* end(procedure,updatemodel) */

/* EVALUATION PROCEDURE DECLARATION */

void evalmodel (int phase) {

/* CONSTANT DECLARATIONS */

/* global this
 */
/* global array
 */

/* STRUCTURE TYPE DECLARATIONS */


    /* UPDATE FUNCTION VALUES */

    if (-2>=phase) {
        Laketype* Lakepointer;
        Lakepointer = &(this->Lake);
        int fill0;
        for ( fill0 = 1; 3>=fill0; ++fill0 ) {
            Lakepointer->Ages[fill0-1] = array[fill0-1];
            Nettype* Netpointer;
            Netpointer = &(Lakepointer->Net[fill0-1]);
            Netpointer->Catch = 3;
        }; /* end(for,fill0) */
    }; /* end(cond,-2>=phase) */
    if (0>=phase) {
        Laketype* Lakepointer;
        Lakepointer = &(this->Lake);
        Lakepointer->Fish = 5;
    }; /* end(cond,0>=phase) */
    if (1>=phase) {
        Laketype* Lakepointer;
        Lakepointer = &(this->Lake);
        Lakepointer->Births = 0.5*Lakepointer->Fish;
    }; /* end(cond,1>=phase) */

}; /* end(procedure,evalmodel) */

    /* FREE ALL DATA STRUCTURES */

void do_exitmodel () {

    delete this;

}; /* end(procedure,dummy) */
int do_evalmodel(int);
}; /* end(class,RYN_model) */
char Lake_name[] = "Lake";
char Net_name[] = "Net";
char Catch_name[] = "Catch";
char Catch_spec[] = "3";
char Fish_name[] = "Fish";
char Fish_spec[] = "5";
char Births_name[] = "Births";
char Births_spec[] = "0.5*Fish";
char Ages_name[] = "Ages";
char Ages_spec[] = "[0.5,1.5,2.5]";
char Ages_units[] = "array(1,3)";
int nodecount = 6;
node_data_line nodedata[] = {{"node00001", VALUELESS, 0, NULL, 0, NULL, BLOCK, {0},
 {1, 0}, 100, 0, 0, SUBMODEL, {Lake_name, NULL, NULL, NULL}},
 {"node00006", VALUELESS, 0, NULL, 0, NULL, BLOCK, {3, 0},
 {1, 1, 0}, 103, 0, 0, SUBMODEL, {Net_name, NULL, NULL, NULL}},
 {"node00007", REAL, 0, NULL, 0, NULL, DERIVED, {0},
 {1, 1, 1, 0}, 106,  -1.0e+100,  1.0e+100, VARIABLE, {Catch_name, Catch_spec, NULL, NULL}},
 {"node00002", REAL, 0, NULL, 0, NULL, DERIVED, {0},
 {1, 3, 0}, 108,  -1.0e+100,  1.0e+100, COMPARTMENT, {Fish_name, Fish_spec, NULL, NULL}},
 {"arc00002", REAL, 0, NULL, 0, NULL, DERIVED, {0},
 {1, 4, 0}, 109,  -1.0e+100,  1.0e+100, FLOW, {Births_name, Births_spec, NULL, NULL}},
 {"node00009", REAL, 0, NULL, 0, NULL, DERIVED, {3, 0},
 {1, 5, 0}, 110,  -1.0e+100,  1.0e+100, VARIABLE, {Ages_name, Ages_spec, Ages_units, NULL}}};
#include <support2.cpp>
