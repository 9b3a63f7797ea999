/*
 * Simulates a lake whose stock drains, whose three cells decay and whose fish arrive, age and die,
 * and describes its values in a node table. evalmodel(-2) sets the starting state and must come
 * first; then updatemodel(1) steps the levels using the values left by the last evaluation, and
 * evalmodel(1) removes and adds fish and recomputes the dependent values. The fish form a singly
 * linked list, and lake.fishmeta stays at its insertion point between calls. The id paths in the
 * table match the case numbers of the nested get_pointer methods.
 */
#include <support1.cpp>
/* GLOBAL DECLARATIONS */
/* global this
 */
char vorela_identifier[] = "program='RYN',version=10.800000,date=0,";
int phasecount = 1;
// ts and dts have one slot more than phasecount, because phase 1 takes its step from dts[1]; a
// higher phasecount needs longer arrays.
double ts[2];
double dts[2];
/* CONSTANT DECLARATIONS */
/* STRUCTURE TYPE DECLARATIONS */

class celltype : public submodeltype {
public:
    celltype () {
    }; /* end(procedure,structor) */
    ~celltype () {
    }; /* end(procedure,structor) */
    double level;
    diffs level_rate;
void* get_pointer (int id, int** dims) {
    switch (id) {
        case 1:
        return(&(level));
        break; // end(case,1)
    }; /* end(switch,id) */
    return(NULL);
}; /* end(procedure,get_pointer) */

}; /* end(class,celltype) */

class fishtype : public vm_submodeltype {
public:
    fishtype () {
    }; /* end(procedure,structor) */
    ~fishtype () {
    }; /* end(procedure,structor) */
    submodeltype* baseptrs[1];
    int channelId;
    fishtype* next;
    int instanceid[1];
    double age;
    BOOLEAN dies;
    diffs age_rate;
void* get_pointer (int id, int** dims) {
    switch (id) {
        case 1:
        return(&(next));
        break; // end(case,1)
        case 2:
        ++*dims;
        return(&(instanceid[*(*dims-1)]));
        break; // end(case,2)
        case 3:
        return(&(age));
        break; // end(case,3)
        case 4:
        return(&(dies));
        break; // end(case,4)
    }; /* end(switch,id) */
    return(NULL);
}; /* end(procedure,get_pointer) */

}; /* end(class,fishtype) */

class laketype : public submodeltype {
public:
    laketype () {
        // The destructor passes fish to delete_list, and phase -2 aims fishmeta at it, so it must
        // be a null link before the first fish exists.
        fish = 0;
    }; /* end(procedure,structor) */
    ~laketype () {
        delete_list(fish);
    }; /* end(procedure,structor) */
    celltype cell[3];
    fishtype* fish;
    fishtype** fishmeta;
    // Last fish id given out, not the number alive: deaths do not lower it, so ids are not reused
    // within a run.
    int fishcount;
    double stock;
    double outflow;
    double noise;
    BOOLEAN gone;
    double arrive;
    double born;
    diffs stock_rate;
    diffs arrive_rate;
void* get_pointer (int id, int** dims) {
    switch (id) {
        case 1:
        // Takes one index and moves the caller's cursor past it, so that a deeper get_pointer
        // reads the next one. The index counts from 0 and is not checked; cell accepts 0 to 2.
        ++*dims;
        return(&(cell[*(*dims-1)]));
        break; // end(case,1)
        case 2:
        return(&(fish));
        break; // end(case,2)
        case 3:
        return(&(stock));
        break; // end(case,3)
        case 4:
        return(&(outflow));
        break; // end(case,4)
        case 5:
        return(&(noise));
        break; // end(case,5)
        case 6:
        return(&(gone));
        break; // end(case,6)
        case 7:
        return(&(arrive));
        break; // end(case,7)
    }; /* end(switch,id) */
    return(NULL);
}; /* end(procedure,get_pointer) */

}; /* end(class,laketype) */

class RYN_model : public InstanceOfModel {
public:
    RYN_model () {
    }; /* end(procedure,structor) */
    ~RYN_model () {
    }; /* end(procedure,structor) */
    laketype lake;
void* get_pointer (int id, int** dims) {
    switch (id) {
        case 1:
        return(&(lake));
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

    if (phase==1) {
        // Bounds flag 1 with minimum 0 keeps the stock from going negative. With a step of 0.5,
        // stock 100 and outflow 10 give 95, while stock 4 and outflow 10 would lose only 4.
        this->lake.stock = this->lake.stock+stage_incr(this->lake.stock, &(this->lake.stock_rate), 1, -this->lake.outflow, 1, 0, 0, 1);
        this->lake.arrive = this->lake.arrive+stage_incr(this->lake.arrive, &(this->lake.arrive_rate), 1, 2, 0, 0, 0, 2);
        for (int i = 1; 3>=i; ++i) {
            celltype* cellpointer = &(this->lake.cell[i-1]);
            cellpointer->level = cellpointer->level+stage_incr(cellpointer->level, &(cellpointer->level_rate), 1, -0.1*cellpointer->level, 0, 0, 0, 3);
        }; /* end(for,i) */
        fishtype* fishpointer;
        for (fishpointer = this->lake.fish; fishpointer!=0; fishpointer = fishpointer->next) {
            fishpointer->age = fishpointer->age+stage_incr(fishpointer->age, &(fishpointer->age_rate), 1, 1, 0, 0, 0, 4);
        }; /* end(for,fishpointer) */
    }; /* end(cond,phase==1) */

}; /* end(procedure,updatemodel) */

/* EVALUATION PROCEDURE DECLARATION */

void evalmodel (int phase) {

/* CONSTANT DECLARATIONS */

/* global this
 */

/* STRUCTURE TYPE DECLARATIONS */


    /* UPDATE FUNCTION VALUES */

    fishtype* fishpointer;
    if (phase==-2) {
        this->lake.stock = 100;
        this->lake.arrive = 0;
        this->lake.born = 3;
        for (int i = 1; 3>=i; ++i) {
            this->lake.cell[i-1].level = 100;
        }; /* end(for,i) */
        this->lake.fishcount = 0;
        this->lake.fishmeta = &(this->lake.fish);
        // Creates three fish with ids 1 to 3, returns 3 as the new count and leaves fishmeta at
        // the link after the last one.
        this->lake.fishcount = init_pop(&(this->lake.fishmeta), this->lake.born, this->lake.fishcount, 5);
        // Frees whatever still follows the insertion point; the link is then zeroed so that the
        // list ends there.
        delete_list(*this->lake.fishmeta);
        *this->lake.fishmeta = 0;
    }; /* end(cond,initializing) */
    if (phase==1) {
        // Walks the links rather than the fish, so the head is unlinked like any other member. The
        // walk ends at the final null link, where arrivals are appended.
        this->lake.fishmeta = &(this->lake.fish);
        while ( *this->lake.fishmeta!=0 ) {
            abort_check(this);
            fishpointer = *this->lake.fishmeta;
            // Survivors lose the mark here, before arrivals are made, so the loop below does not
            // reset their age.
            fishpointer->new_instance = 0;
            if (fishpointer->dies) {
                *this->lake.fishmeta = fishpointer->next;
                delete fishpointer;
            } else { /* fishpointer->dies */
                // Moves on only past a fish that stays; after a removal the same link already
                // holds the next candidate.
                this->lake.fishmeta = &(fishpointer->next);
            }; /* end(cond,fishpointer->dies) */
        }; /* end(while,*this->lake.fishmeta) */
    }; /* end(cond,phase==1) */
    // Turns whole units into fish and carries the fraction over: 2.5 makes two fish and leaves
    // 0.5.
    while ( this->lake.arrive>=1 ) {
        abort_check(this);
        this->lake.arrive = this->lake.arrive-1;
        ++this->lake.fishcount;
        *this->lake.fishmeta = new fishtype;
        init_pop_member(*this->lake.fishmeta, this->lake.fishcount, 6);
        this->lake.fishmeta = &((*this->lake.fishmeta)->next);
    }; /* end(while,New instances) */
    for (fishpointer = this->lake.fish; fishpointer!=0; fishpointer = fishpointer->next) {
        if (phase==-2||fishpointer->new_instance) {
            fishpointer->age = 0;
        }; /* end(cond,new) */
        // Only marks the fish; the next evalmodel(1) deletes it. With steps of 0.5 the ages run
        // 0.5, 1, 1.5, so the mark comes at the third step and the removal at the fourth.
        fishpointer->dies = fishpointer->age>1.2;
    }; /* end(for,fishpointer) */
    this->lake.outflow = 0.1*this->lake.stock;
    // noise and gone draw from one random sequence, so swapping them or adding a draw changes the
    // results for a given seed.
    this->lake.noise = ryn_rand(0, 1);
    this->lake.gone = loses(1, 1);

}; /* end(procedure,evalmodel) */

    /* FREE ALL DATA STRUCTURES */

void do_exitmodel () {

    // Requires an object made with new, and no member may be used afterwards. Destroying lake also
    // frees the fish list.
    delete this;

}; /* end(procedure,dummy) */
int do_evalmodel(int);
}; /* end(class,RYN_model) */
char Lake_name[] = "Lake";
char Cell_name[] = "Cell";
char Level_name[] = "Level";
char Fish_name[] = "Fish";
char Age_name[] = "Age";
char Dies_name[] = "Dies";
char Stock_name[] = "Stock";
char Outflow_name[] = "Outflow";
char Noise_name[] = "Noise";
char Gone_name[] = "Gone";
char Arrive_name[] = "Arrive";
// Must equal the number of rows in nodedata.
int nodecount = 11;
// The zero-terminated list that opens each row's second line holds get_pointer ids from RYN_model
// down: {1, 2, -1, 3, 0} goes through lake and fish to age, with -1 after the population's id.
// Renumbering a case means changing these paths too.
node_data_line nodedata[] = {{"node00000", VALUELESS, 0, NULL, 0, NULL, BLOCK, {0},
 {1, 0}, 100, 0, 0, SUBMODEL, {Lake_name, NULL, NULL, NULL}},
 {"node00001", VALUELESS, 0, NULL, 0, NULL, BLOCK, {3, 0},
 {1, 1, 0}, 101, 0, 0, SUBMODEL, {Cell_name, NULL, NULL, NULL}},
 {"node00002", REAL, 0, NULL, 0, NULL, DERIVED, {0},
 {1, 1, 1, 0}, 102,  -1.0e+100,  1.0e+100, COMPARTMENT, {Level_name, NULL, NULL, NULL}},
 {"node00003", VALUELESS, 0, NULL, 0, NULL, POPULATION, {MEMBERS, 0},
 {1, 2, -1, 0}, 103, 0, 0, SUBMODEL, {Fish_name, NULL, NULL, NULL}},
 {"node00004", REAL, 0, NULL, 0, NULL, DERIVED, {0},
 {1, 2, -1, 3, 0}, 104,  -1.0e+100,  1.0e+100, COMPARTMENT, {Age_name, NULL, NULL, NULL}},
 {"node00005", FLAG, 0, NULL, 0, NULL, DERIVED, {0},
 {1, 2, -1, 4, 0}, 105, 0, 1, LOSS, {Dies_name, NULL, NULL, NULL}},
 {"node00006", REAL, 0, NULL, 0, NULL, DERIVED, {0},
 {1, 3, 0}, 106,  -1.0e+100,  1.0e+100, COMPARTMENT, {Stock_name, NULL, NULL, NULL}},
 {"node00007", REAL, 0, NULL, 0, NULL, DERIVED, {0},
 {1, 4, 0}, 107,  -1.0e+100,  1.0e+100, FLOW, {Outflow_name, NULL, NULL, NULL}},
 {"node00008", REAL, 0, NULL, 0, NULL, DERIVED, {0},
 {1, 5, 0}, 108,  -1.0e+100,  1.0e+100, VARIABLE, {Noise_name, NULL, NULL, NULL}},
 {"node00009", FLAG, 0, NULL, 0, NULL, DERIVED, {0},
 {1, 6, 0}, 109, 0, 1, VARIABLE, {Gone_name, NULL, NULL, NULL}},
 {"node00010", REAL, 0, NULL, 0, NULL, DERIVED, {0},
 {1, 7, 0}, 110,  -1.0e+100,  1.0e+100, IMMIGRATION, {Arrive_name, NULL, NULL, NULL}}};
#include <support2.cpp>
