// Operating-system services used by the layers above.
