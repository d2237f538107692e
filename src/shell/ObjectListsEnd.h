#pragma once
// The navigator's object lists do not free their items (geo/Linkedlist.h):
// at the end of the run they are freed here, once every window that reached
// them is gone and their files are stored.

// Frees every object of the program-wide lists, and clears the recording and
// the navigation state that name them.
void FreeObjectLists();
