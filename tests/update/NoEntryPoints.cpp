// A shared library that loads but exports neither unzip entry point.
int NotAnUnzipLibrary() { return 0; }
