// The one-byte mask that scrambles the lines of trace files written without the plain-text flag.
//
// Every byte of a scrambled line, its line feed included, is the plain byte exclusive-or the mask, with
// no other framing; applying the mask again gives the plain text back. The writer and every reader of
// trace files go through this one function so that they always agree on the mask, which is chosen when
// the project is built.
#pragma once

#include <cstddef>
#include <cstdint>

// Applies the mask to iTam bytes in place: scrambles plain bytes and unscrambles scrambled ones.
void AplicaMascaraTrace(char* pcDados, std::size_t iTam);

// The mask this build uses.
std::uint8_t MascaraTrace();
