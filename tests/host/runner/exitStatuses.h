#ifndef VELKORA_TESTS_HOST_EXITSTATUSES_H
#define VELKORA_TESTS_HOST_EXITSTATUSES_H

// velkora-print's exit statuses as the README's table gives them, written out here so
// that a status moved in the program shows as a failed test.
namespace exitStatus {

const int done = 0;
const int usage = 2;
const int input = 3;
const int plugin = 4;
const int delivery = 5;
const int output = 6;
const int serving = 7;
const int memory = 8;
const int stopped = 130;

} // namespace exitStatus

#endif
