// Application core tests.
