list(APPEND control_model_test_sources
    control-record-test.cpp
    control-record-website-target-test.cpp
    control-mutation-coordinator-test.cpp
)
