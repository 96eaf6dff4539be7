for i in range(1000):
    for j in range(1000):
        print("\x1b[32mhello\x1b[0m")
