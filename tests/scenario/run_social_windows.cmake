# The real game, headless: each social and promotion window opens as the main
# menu and the settings open it and answers its buttons (the rate reward comes
# through the collect-rewards window); a star press closes
# the rate window by itself (the second press is ignored, so no close button
# is needed); a headless run has no clipboard, so its share pays nothing and
# the share window waits for its close button; the summary lists the windows
# in order and no error is logged.
include(${CMAKE_CURRENT_LIST_DIR}/windows_run.cmake)
expect_windows(${FIXTURES}/social_windows.jsonl 2100
               "MissionLoadingWindow;LoadingWindow;GameOverlayWindow;TutorialWindow;RateAppWindow;CollectRewardsWindow;ShareAppWindow;MessageWindow;SocialMediaWindow;OtherGamesWindow;PVPWindow;FeedbackWindow")
