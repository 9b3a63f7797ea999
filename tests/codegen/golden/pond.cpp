#include <support1.cpp>
/* GLOBAL DECLARATIONS */
/* global this
 */
char vorela_identifier[] = "program='RYN',version=10.800000,date=1765432100,";
int phasecount = 1;
double ts[2];
double dts[2];
/* CONSTANT DECLARATIONS */
/* STRUCTURE TYPE DECLARATIONS */

class Celltype : public submodeltype {
public:
    Celltype () {
    }; /* end(procedure,structor) */
    ~Celltype () {
    }; /* end(procedure,structor) */
    double Size;
void* get_pointer (int id, int** dims) {
    switch (id) {
        case 1:
        return(&(Size));
        break; // end(case,1)
    }; /* end(switch,id) */
    return(NULL);
}; /* end(procedure,get_pointer) */

}; /* end(class,Celltype) */

class Pondtype : public submodeltype {
public:
    Pondtype () {
    }; /* end(procedure,structor) */
    ~Pondtype () {
    }; /* end(procedure,structor) */
    Celltype Cell[2];
    diffs Stock_extras;
    double Stock;
    double Out;
void* get_pointer (int id, int** dims) {
    switch (id) {
        case 1:
        ++*dims;
        return(&(Cell[*(*dims-1)]));
        break; // end(case,1)
        case 2:
        return(&(Stock_extras));
        break; // end(case,2)
        case 3:
        return(&(Stock));
        break; // end(case,3)
        case 4:
        return(&(Out));
        break; // end(case,4)
    }; /* end(switch,id) */
    return(NULL);
}; /* end(procedure,get_pointer) */

}; /* end(class,Pondtype) */

class RYN_model : public InstanceOfModel {
public:
    RYN_model () {
    }; /* end(procedure,structor) */
    ~RYN_model () {
    }; /* end(procedure,structor) */
    Pondtype Pond;
void* get_pointer (int id, int** dims) {
    switch (id) {
        case 1:
        return(&(Pond));
        break; // end(case,1)
    }; /* end(switch,id) */
    return(NULL);
}; /* end(procedure,get_pointer) */

/* EVALUATION PROCEDURE DECLARATION */

void advancemodel (int phase) {

/* CONSTANT DECLARATIONS */

/* global this
 */

/* STRUCTURE TYPE DECLARATIONS */


    /* UPDATE FUNCTION VALUES */


}; /* end(procedure,advancemodel) */

/* EVALUATION PROCEDURE DECLARATION */

void updatemodel (int phase) {

/* CONSTANT DECLARATIONS */

/* global this
 */

/* STRUCTURE TYPE DECLARATIONS */


    /* UPDATE FUNCTION VALUES */

    Pondtype* Pondpointer;
    Pondpointer = &(this->Pond);
    Pondpointer->Stock = Pondpointer->Stock+stage_incr(Pondpointer->Stock, &(Pondpointer->Stock_extras), 1, -Pondpointer->Out, 0, 0, 0, 108);

}; /* end(procedure,updatemodel) */

/* EVALUATION PROCEDURE DECLARATION */

void evalmodel (int phase) {

/* CONSTANT DECLARATIONS */

/* global this
 */

/* STRUCTURE TYPE DECLARATIONS */


    /* UPDATE FUNCTION VALUES */

    if (-2>=phase) {
        Pondtype* Pondpointer;
        Pondpointer = &(this->Pond);
        Pondpointer->Out = 1;
        int fill0;
        for ( fill0 = 1; 2>=fill0; ++fill0 ) {
            Celltype* Cellpointer;
            Cellpointer = &(Pondpointer->Cell[fill0-1]);
            Cellpointer->Size = 2;
        }; /* end(for,fill0) */
    }; /* end(cond,-2>=phase) */
    if (0>=phase) {
        Pondtype* Pondpointer;
        Pondpointer = &(this->Pond);
        Pondpointer->Stock = 10;
    }; /* end(cond,0>=phase) */

}; /* end(procedure,evalmodel) */

    /* FREE ALL DATA STRUCTURES */

void do_exitmodel () {

    delete this;

}; /* end(procedure,dummy) */
int do_evalmodel(int);
}; /* end(class,RYN_model) */
char Pond_name[] = "Pond";
char Cell_name[] = "Cell";
char Size_name[] = "Size";
char Size_spec[] = "2";
char Stock_name[] = "Stock";
char Stock_spec[] = "10";
char Out_name[] = "Out";
char Out_spec[] = "1";
int nodecount = 5;
node_data_line nodedata[] = {{"node00001", VALUELESS, 0, NULL, 0, NULL, BLOCK, {0},
 {1, 0}, 100, 0, 0, SUBMODEL, {Pond_name, NULL, NULL, NULL}},
 {"node00006", VALUELESS, 0, NULL, 0, NULL, BLOCK, {2, 0},
 {1, 1, 0}, 103, 0, 0, SUBMODEL, {Cell_name, NULL, NULL, NULL}},
 {"node00007", REAL, 0, NULL, 0, NULL, DERIVED, {0},
 {1, 1, 1, 0}, 106,  -1.0e+100,  1.0e+100, VARIABLE, {Size_name, Size_spec, NULL, NULL}},
 {"node00002", REAL, 0, NULL, 0, NULL, DERIVED, {0},
 {1, 3, 0}, 108,  -1.0e+100,  1.0e+100, COMPARTMENT, {Stock_name, Stock_spec, NULL, NULL}},
 {"arc00002", REAL, 0, NULL, 0, NULL, DERIVED, {0},
 {1, 4, 0}, 109,  -1.0e+100,  1.0e+100, FLOW, {Out_name, Out_spec, NULL, NULL}}};
#include <support2.cpp>
