#ifndef VELKORA_SUPPORT_SILENCEDSTANDARDERROR_H
#define VELKORA_SUPPORT_SILENCEDSTANDARDERROR_H

// libpng writes its complaints straight to standard error; the failure that follows
// says what went wrong in one line of its own. While one of these lives, standard
// error goes nowhere.

namespace velkora {

class SilencedStandardError
{
public:
    SilencedStandardError();
    ~SilencedStandardError();
    SilencedStandardError(const SilencedStandardError &) = delete;
    SilencedStandardError &operator=(const SilencedStandardError &) = delete;

private:
    const int saved;
};

// A descriptor of standard error of the caller's own, made once: it keeps writing where
// standard error went at first while a SilencedStandardError lives. Standard error's
// own where none can be made.
int unsilencedStandardError();

} // namespace velkora

#endif
