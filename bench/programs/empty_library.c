/* A shared library with nothing in it but one function that nobody calls. The minimal C
   program linked against it, in the installed layout of the programs (bin/, lib/, a
   run path of $ORIGIN/../lib), shows what loading one shared library besides the C
   library costs a program at start-up, whatever the library holds. */
void empty_library_function(void) {}
