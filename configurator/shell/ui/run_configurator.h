#pragma once

class QApplication;

// The configurator's normal run: starts the application state beside the program, creates the
// windows and runs until the main window closes.
int runConfigurator(QApplication &app);
