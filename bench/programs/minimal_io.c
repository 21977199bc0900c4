/* The least a C program does for the same redirected dialogue: read its input to the
   end and write the bytes an exercise writes, through the C library's buffered streams.
   transcript.h, made by scripts/benchmark from one run of the exercise, defines
   `transcript`, those bytes. */
#include <stdio.h>

#include "transcript.h"

int main(void) {
    char buffer[4096];
    while (fread(buffer, 1, sizeof buffer, stdin) > 0) {
    }
    if (ferror(stdin)) return 1;
    if (fwrite(transcript, 1, sizeof transcript, stdout) != sizeof transcript) return 1;
    return fflush(stdout) != 0;
}
