// The built-in embosser loader of the application object, with the
// initialisation and finalisation functions given to its constructor.
#include "framework/zqwxApp.h"

#include "embosser/zqemb_model.h"

#include <gtest/gtest.h>

#include <string>

namespace {

int gInitCalls, gFinishCalls, gInitResult;
std::string gFolder;

int Init(Emb_Initialization_Params *p, Emb_Model_Set *set) {
  gInitCalls++;
  gFolder = p->folder ? p->folder : "";
  EXPECT_NE(nullptr, set);
  return p->major == 2 && p->minor == 0 ? gInitResult : -1;
}

int Finish(Emb_Model_Set *) {
  gFinishCalls++;
  return 0;
}

}  // namespace

TEST(EmbosserLoader, FinalisesOnlyWhatItInitialised) {
  struct Case { int initResult, wantInitCalls, wantFinishCalls; };   // calls over two loader runs
  const Case cases[] = {
      {0, 1, 1},     // 2.0 accepted, then remembered
      {-1, 4, 0},    // 2.0 and 1.5 refused each time: never finalised
  };
  for (const Case &c : cases) {
    gInitCalls = gFinishCalls = 0;
    gInitResult = c.initResult;
    {
      zqwxApp app(Init, Finish);
      ASSERT_EQ(&app, zqwxApp::GetApp());
      EXPECT_NE(nullptr, zqwxApp::GetEmbModelSet());
      zqwxApp::GetEmbModelSet();   // initialised once, when it succeeds
      EXPECT_EQ(c.wantInitCalls, gInitCalls);
      app.OnExit();
      EXPECT_EQ(c.wantFinishCalls, gFinishCalls);
      app.OnExit();   // the flag was cleared
      EXPECT_EQ(c.wantFinishCalls, gFinishCalls);
    }
    EXPECT_EQ(nullptr, zqwxApp::GetApp());
  }
  EXPECT_FALSE(gFolder.empty());
  EXPECT_EQ('/', gFolder.back());
}
