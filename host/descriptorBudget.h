#ifndef VELKORA_HOST_DESCRIPTORBUDGET_H
#define VELKORA_HOST_DESCRIPTORBUDGET_H

// How many connections the file-handle limit (ulimit -n) leaves room for: each holds a
// socket and, once its bytes arrive, a job file; a few more stay free for drawing.

namespace velkora {

struct DescriptorBudget
{
    long limit = 0;       // the soft limit on open descriptors
    int connections = 0;  // how many connections fit under it besides what is open now
};

DescriptorBudget descriptorBudget();

} // namespace velkora

#endif
