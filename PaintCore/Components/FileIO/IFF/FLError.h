#pragma once

// The chunk reader's process-wide last error and the system's error number
// as the reader sees it.  One thread at a time, like the reader itself.

// Results and errors.
enum : int {
    FL_END = 1,            // end of the current group or of the file
    FL_ERR_SHORT = 5,      // 1 to 7 bytes left in a group
    FL_ERR_PARTIAL_STREAM = 7,
    FL_ERR_NOTHING = 8,    // a read of the current item got nothing
    FL_ERR_PARTIAL = 9,    // a read of the current item got part of it
    FL_ERR_UNSUPPORTED = 10, // "PATH" or "INCL"
    FL_ERR_KIND = 11,      // not a regular file
    FL_ERR_TOP = 12,       // an item that cannot stand at the top level
    FL_ERR_OVERREAD = 13,  // a read longer than what is left of the item
    FL_ERR_PROP = 14,      // a property group outside a list group
    FL_ERR_SIZE = 16,      // an item larger than what is left of its group, or a negative length
    FL_ERR_GEND = 19,      // "GEND" not at the end of its group
    FL_ERR_BACKWARD = 20,
    FL_ERR_NOPATH = 24,
    FL_ERR_GETCHUNK_TOP = 25,
    FL_ERR_UNKNOWN_LENGTH = 27, // a plain chunk of unknown length
    FL_ERR_LOGICAL_END = 28,
    FL_GROUP = 31,         // the item begun is a group
    FL_ERR_NOT_GROUP = 32,
    FL_ERR_MEMORY = 33,
    FL_ERR_FAMILY = 34,    // a group-family identifier ending in an unknown digit
    FL_ERR_DEPTH = 35,     // groups nested deeper than FL_MAX_DEPTH
    FL_ERR_OS = 40,        // the system refused; FLoserror gives its number
    FL_STOP = 47,          // a callback stopped FLparse
};

int FLerror();
void FLseterror(int error);

// The system's error number (errno).
int FLoserror();
// Sets it, and the last error to 40 (0 when n is 0).
void FLsetoserror(int n);
// Around a loop of system calls: push saves the number and clears it; pop
// puts the saved one back unless the loop set one of its own, which stays.
// Pushes nest.
void FLpushoserror();
void FLpoposerror();
