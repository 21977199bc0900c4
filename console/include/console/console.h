// Everything a program of the console layer uses.
#pragma once

#include "console/cp866.h"
#include "console/int16.h"
#include "console/number_input.h"
#include "console/program.h"
#include "console/real6.h"
#include "console/real_functions.h"
#include "console/real_text.h"
#include "console/text_stream.h"
