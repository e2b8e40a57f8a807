// Holds back the toolkit's messages while the application object connects to
// the display. When no display can be reached, the toolkit's fatal error
// becomes one French line on the standard error and the program ends with
// exit code 1; otherwise Release() passes the held messages on.
#pragma once

namespace QtSupport {

class StartupMessages {
  public:
    StartupMessages();
    ~StartupMessages();
    StartupMessages(const StartupMessages &) = delete;
    StartupMessages &operator=(const StartupMessages &) = delete;

    void Release();

  private:
    bool FHolding = true;
};

inline constexpr char NoDisplayLine[] =
    "Impossible d'ouvrir la fenêtre : aucun affichage n'est accessible.";

} // namespace QtSupport
