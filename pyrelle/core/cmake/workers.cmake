# Workers, progress and speeds: the engine's interfaces and the system
# libraries they call.
target_link_libraries(pyrelle_core PUBLIC engine_headers ole32 uuid winmm)
