for i = 1, 1000 do
    for j = 1, 1000 do
        print("\27[32mhello\27[0m")
    end
end
