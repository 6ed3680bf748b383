// velkora-measured-launcher REPORT PROGRAM [ARGUMENTS...]: runs the program and writes
// its exit status, the signal that ended it and its peak resident size in kilobytes to
// REPORT. The system counts in a child's peak the memory of the process it was forked
// from, so the child comes from this small process, not from a test that has just
// built a large job.

#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc < 3)
        return 2;
    const pid_t child = fork();
    if (child == 0) {
        execv(argv[2], argv + 2);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child)
        return 1;
    FILE *report = std::fopen(argv[1], "w");
    if (!report)
        return 1;
    std::fprintf(report, "%d %d %ld\n", WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                 WIFSIGNALED(status) ? WTERMSIG(status) : 0, usage.ru_maxrss);
    return std::fclose(report) == 0 ? 0 : 1;
}
