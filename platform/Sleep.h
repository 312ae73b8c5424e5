// A plain pause between update steps, with no window messages handled.
#pragma once

// Sleeps without pumping window messages.
void SleepMs(unsigned Milliseconds);
