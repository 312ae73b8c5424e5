// What xanarc does when it is interrupted.
#pragma once

// On SIGINT and SIGTERM: removes the files being written and any temporary copy of the
// archive, then ends the process with the interrupt status. A hangup or a reader gone from a pipe
// removes them too, the process ending by that signal as usual.
void EndCleanlyOnInterrupt();
