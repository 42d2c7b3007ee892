def g  # ruby
end
