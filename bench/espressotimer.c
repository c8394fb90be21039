/* espresso-timer FILE: Espresso's default run on one PLA file, timed inside
 * its own process, so that its CPU time is measured as the benchmark measures
 * the program's, without the process's start or the printing of the cover.
 * Prints the cover's cube and literal counts and the milliseconds of CPU its
 * reading and minimising took. One file a process: Espresso keeps state from
 * run to run, and its covers would change with what ran before. Compiled by
 * scripts/espresso.sh against the fetched sources. */
#include "espresso.h"

#include <stdio.h>
#include <time.h>

static double cpu_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

int main(int argc, char **argv)
{
    pPLA PLA = NULL;
    pcover F;
    pset p, last;
    int var, literals = 0;
    double start;
    FILE *fp;
    if (argc != 2 || !(fp = fopen(argv[1], "r")))
        return 2;
    /* The defaults Espresso's own main() sets before a run. */
    remove_essential = TRUE;
    force_irredundant = TRUE;
    unwrap_onset = TRUE;
    single_expand = FALSE;
    pos = FALSE;
    recompute_onset = FALSE;
    use_super_gasp = FALSE;
    use_random_order = FALSE;
    kiss = FALSE;
    echo_comments = FALSE; /* its main() echoes them; here only the figures are printed */
    echo_unknown_commands = TRUE;
    start = cpu_ms();
    /* As its main() reads it by default: the don't cares, and the off-set too. */
    if (read_pla(fp, TRUE, TRUE, FD_type, &PLA) == EOF)
        return 2;
    F = espresso(PLA->F, PLA->D, PLA->R);
    start = cpu_ms() - start;
    foreach_set(F, last, p) {
        for (var = 0; var < cube.num_binary_vars; var++)
            if (GETINPUT(p, var) != DASH)
                ++literals;
    }
    printf("%d %d %.6f\n", F->count, literals, start);
    return 0;
}
