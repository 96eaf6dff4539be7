moves = 0
function hanoi(n, a, b, c)
  if n > 0 then
    local m = n - 1
    hanoi(m, a, c, b)
    moves = moves + 1
    m = n - 1
    hanoi(m, c, b, a)
  end
end
for i = 1, 4 do hanoi(17, 1, 2, 3) end
print(moves)
