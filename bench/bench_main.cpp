/*
 * Hands the command line to the shared runner and returns its status.
 */
#include "bench/bench_ratio.h"

int main(int argc, char **argv)
{
    return qvbench::RunWithRatios(argc, argv);
}
