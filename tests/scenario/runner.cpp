// The scenario runner: see runner.h.
