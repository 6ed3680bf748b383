#ifndef VELKORA_TESTS_CASENAME_H
#define VELKORA_TESTS_CASENAME_H

// A table case named by its input, where GoogleTest and CTest list it: every
// character that may not stand in a test's name becomes '_'.

#include <cctype>
#include <string>

inline std::string caseName(const std::string &input)
{
    if (input.empty())
        return "empty";
    std::string name = input;
    bool digitsOnly = true;
    for (char &c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
        digitsOnly = digitsOnly && std::isdigit(static_cast<unsigned char>(c));
    }
    // CTest takes a name of digits alone for the parameter's value.
    return digitsOnly ? "number_" + name : name;
}

#endif
