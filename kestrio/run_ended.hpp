// A run that stops before the end of the scene. The message has already been
// printed where the failure was found; the driver only returns the status, and
// the output files that were not committed vanish with their owners.
#pragma once

namespace kestrio {

struct RunEnded {
    int status;
};

// Exit statuses of kestrio (0 is a complete conversion or the usage text).
constexpr int failure_status = 1; // database failures, unanswered prompts, bad coordinates
constexpr int open_failed_status = 255;

} // namespace kestrio
