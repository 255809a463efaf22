#pragma once
// A recorder's name as the windows show it.  The engine's device names
// begin with "<" and the drive letter ("<E: VENDOR MODEL 1.00"), which is how
// the device-manager library finds a recorder by its letter; the user sees
// "E: VENDOR MODEL 1.00".  Shared by Pyrelle and Replikon.

// Takes the engine's "<" off the front of the name, in place.
void gfnShowRecorderName(char* name);
