#pragma once

// Creates the one window of the chosen role and runs the message loop until it closes.
void DispatchRole();
