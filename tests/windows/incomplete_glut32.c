/* A 64-bit glut32.dll that loads but lacks every entry point but glutInit,
   for the Wine tests only: the program must say so in its own box before its
   first GLUT call, never end in the system's crash box. */
__declspec(dllexport) void glutInit(int* argc, char** argv)
{
    (void)argc;
    (void)argv;
}
