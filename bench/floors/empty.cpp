// The floor of every figure in bench/scripts/run: a program that does nothing, built with the
// same compiler, flags and linkage as quelp, so that what quelp costs beyond it is quelp's own.
int main() {}
