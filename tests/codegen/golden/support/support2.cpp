// The run-time support a generated program includes last: the entry
// points that reach the model through its tables.
int model_row_count() { return nodecount; }
