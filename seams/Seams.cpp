/*
 * Holds the one table of seam pointers, created at the first call with null entries.
 */
#include "Seams.h"

namespace kk {

Plattform& plattform() {
    static Plattform p;
    return p;
}

} // namespace kk
