// Shared helpers for the engine and game tests live in test_support.h.
