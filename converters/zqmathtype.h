// The bridge to an outside equation editor. On Linux no such editor is
// present; the bridge's single instance is made only by code that talks to
// one, and the window layer ends it whenever the program stops.
#pragma once

class MathTypeShim {
 public:
  virtual ~MathTypeShim();
  // Destroys the single instance, ending its connection, and clears it;
  // nothing when there is none, so it may be called any number of times.
  static void Shutdown();

 protected:
  MathTypeShim();
  static MathTypeShim *ms_instance;   // the single instance, or null
};
