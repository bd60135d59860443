// libgcrypt is set up once per process, by whichever of our modules needs a cipher first.
#pragma once

// True when libgcrypt is usable. Safe to call from any thread; the set-up runs once.
bool LibgcryptPronta();
