local s = ""
for i = 1, 60 do
  for j = 1, 1000 do
    s = s .. "x"
  end
end
print(#s)
