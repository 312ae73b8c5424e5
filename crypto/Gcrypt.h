// Starting libgcrypt, which every user of it shares within the process.
#pragma once

// Readies libgcrypt once per process, before any other call; harmless when it is ready already.
void InitialiseGcrypt();
