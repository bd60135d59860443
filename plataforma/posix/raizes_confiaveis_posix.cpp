/*
 * Returns an empty text on every call and reports no error.
 */
#include "plataforma/raizes_confiaveis.h"

namespace plataforma {

std::string RaizesConfiaveisPem() { return {}; }

}  // namespace plataforma
