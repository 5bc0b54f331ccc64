// What the sanitizer build's leak check ignores in the desktop host's libraries. The hooks are
// read once at start from the program itself, so a program that opens the drawing host later
// (the game, app/) builds this file in as well.
#if defined(__SANITIZE_ADDRESS__)
// SDL's video opens a D-Bus connection and leaves it open at SDL_Quit (shutting D-Bus down is
// unsafe while another library may use it), so the sanitizer build would end every run that
// starts the video, with a display or without, on a leak report that is not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
#endif
