/*
 * Upper-cases subject and target in place, finds the target's first place, and joins the text
 * before it, the new text and the rest. Each size check comes before any copying, so a refusal
 * writes nothing.
 */
#include <cstring>

#include "classicrules.h"
#include "stringrules.h"

static void upcasestring(char *string)
{
    for (; *string; ++string)
        *string = upcase(*string);
}

bool changestr(char *subject, char *target, const char *newtarget, char *newsubject,
               std::size_t newsize)
{
    upcasestring(subject);
    upcasestring(target);
    const std::size_t subjectlength = std::strlen(subject);
    const std::size_t targetlength = std::strlen(target);
    const char *changeptr = std::strstr(subject, target);
    if (!changeptr) {
        if (subjectlength >= newsize)
            return false;
        std::memcpy(newsubject, subject, subjectlength + 1);
        return true;
    }
    const std::size_t head = static_cast<std::size_t>(changeptr - subject);
    const std::size_t newtargetlength = std::strlen(newtarget);
    // At equality the terminator would not fit: with a newsize of 1000, 500 - 8 + 507 = 999 passes
    // and 1000 does not.
    if (subjectlength - targetlength + newtargetlength >= newsize)
        return false;
    std::memcpy(newsubject, subject, head);
    std::memcpy(newsubject + head, newtarget, newtargetlength);
    // The extra 1 carries the subject's terminator over.
    std::memcpy(newsubject + head + newtargetlength, changeptr + targetlength,
                subjectlength - head - targetlength + 1);
    return true;
}
